# The values the program shows about itself: caption, Info tab, header.
# Kept here, in one place, instead of a Windows version resource.
set(ORVAKS_COMPANY_NAME "Dravlin")
set(ORVAKS_PRODUCT_NAME "ORVAKS")
set(ORVAKS_FILE_VERSION "1.0.0.7")
# The release's date, as its manual pages give it.
set(ORVAKS_RELEASE_DATE "2026-12-17")
set(ORVAKS_LEGAL_COPYRIGHT "Copyright © 2026 Dravlin. Sva prava zadržana.")
set(ORVAKS_WEB_ADDRESS "https://www.dravlin.rs")
set(ORVAKS_SUPPORT_EMAIL "podrska@dravlin.rs")
set(ORVAKS_SUPPORT_PHONE "+381 11 123 4567")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)
