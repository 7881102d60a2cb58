/*
 * Drives a date field and the creation dialog with synthetic clicks and keys, then checks the date
 * each finished typing leaves behind. The first test resets the field before each case, enters it
 * by one of three routes and leaves it with Tab. The second test checks that Enter moves focus
 * from the first date to the second.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "gui/common/DateField.h"
#include "gui/specifications/TAddSpec.h"
#include "support/ScriptedPrompts.h"

namespace {

// A whole date typed after a click, after Tab or after Ctrl+A is taken when
// the field is left; what is no date puts the old one back.
TEST(DateField, AWholeDateTypedIsTaken) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    // This line edit is where focus starts, so that Tab from it lands on the date field.
    auto* before = new QLineEdit(&w);
    layout->addWidget(before);
    QDateEdit* d = makeDateField(&w, QStringLiteral("d"));
    layout->addWidget(d);
    w.show();
    QApplication::setActiveWindow(&w);
    enum How { Tab, Click, CtrlA };
    const struct {
        How how;
        const char* keys;
        QDate date;
    } cases[] = {
        {Tab, "05.03.2026", {2026, 3, 5}},   {Tab, "5.3.26", {2026, 3, 5}},
        {Click, "05.03.2026", {2026, 3, 5}}, {Click, "5.3.26.", {2026, 3, 5}},
        {CtrlA, "01.01.2026", {2026, 1, 1}}, {Tab, "050326", {2026, 3, 5}},
        {Tab, "05032026", {2026, 3, 5}},     {Tab, "5/3/2026", {2026, 3, 5}},
        {Tab, "7", {2026, 12, 7}},           {Tab, "7.1", {2026, 1, 7}},
        {Tab, "31.02.2026", {2026, 12, 16}}, {Tab, "99", {2026, 12, 16}},
    };
    for (const auto& c : cases) {
        // With the field reset to 16.12.2026, "7" keeps December 2026 and gives 7.12.2026, and
        // "7.1" gives 7.1.2026. "31.02.2026" and "99" fall back to 16.12.2026.
        d->setDate(QDate(2026, 12, 16));
        before->setFocus();
        if (c.how == Tab) {
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (c.how == Click) {
            QLineEdit* edit = d->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, 5));
        } else {
            d->setFocus();
            QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
        }
        // If the route left the field unfocused, the typed keys would go elsewhere.
        ASSERT_TRUE(d->hasFocus()) << c.keys;
        QTest::keyClicks(d, QLatin1String(c.keys));
        QTest::keyClick(d, Qt::Key_Tab);
        EXPECT_EQ(d->date(), c.date) << c.keys;
        // The shown text ends in a dot, so "5.3.26" must read 05.03.2026.
        EXPECT_EQ(d->text(), c.date.toString(QStringLiteral("dd.MM.yyyy."))) << c.keys;
    }
    // Backspace mends a digit; Escape gives up the typing.
    d->setFocus();
    QTest::keyClicks(d, QLatin1String("05.03.2029"));
    // Backspace drops the final 9, and typing 7 makes the year 2027.
    QTest::keyClick(d, Qt::Key_Backspace);
    QTest::keyClicks(d, QLatin1String("7"));
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_EQ(d->date(), QDate(2027, 3, 5));
    d->setFocus();
    QTest::keyClicks(d, QLatin1String("01.01.2020"));
    // Escape discards "01.01.2020", so the date stays 5.3.2027.
    QTest::keyClick(d, Qt::Key_Escape);
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_EQ(d->date(), QDate(2027, 3, 5));
}

// The creation dialog's two dates are typed one after the other with Enter;
// neither changes the other.
TEST(DateField, TheCreationDialogsDatesStayApart) {
    ScriptedPrompts prompts;
    TAddSpec dlg(prompts);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.dODSpec->setDate(QDate(2026, 12, 16));
    dlg.dDOSpec->setDate(QDate(2026, 12, 31));
    dlg.dODSpec->setFocus();
    QTest::keyClick(dlg.dODSpec, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg.dODSpec, QLatin1String("01.01.2026"));
    // Enter commits the first date and moves focus on, so the second field takes typing without
    // Ctrl+A.
    QTest::keyClick(dlg.dODSpec, Qt::Key_Return);
    EXPECT_EQ(dlg.dODSpec->date(), QDate(2026, 1, 1));
    EXPECT_EQ(dlg.dDOSpec->date(), QDate(2026, 12, 31));
    EXPECT_TRUE(dlg.dDOSpec->hasFocus());
    QTest::keyClicks(dlg.dDOSpec, QLatin1String("15.2.26"));
    QTest::keyClick(dlg.dDOSpec, Qt::Key_Return);
    EXPECT_EQ(dlg.dODSpec->date(), QDate(2026, 1, 1));
    EXPECT_EQ(dlg.dDOSpec->date(), QDate(2026, 2, 15));
}

}  // namespace
