#pragma once

#include <functional>

#include "core/common/Odbijanje.h"

class Transaction;

// Runs a command that writes in t. What the register refuses for want of a
// privilege (the server's roles, a file's permissions) is rolled back and
// comes back as that refusal; any other failure goes on as it was thrown.
Odbijanje uzOvlascenje(Transaction& t, const std::function<Odbijanje()>& komanda);
