# The Debian package: `cmake --preset package && cmake --build --preset package` writes
# vozaroz_<version>_amd64.deb into build/package (without the tests and benchmarks);
# `--target package` in any build folder does the same there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vozaroz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vozaroz developers <vozaroz@vozaroz.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill in pre-printed Chinese bank cheques (支票套打)")
# The package's long description; CPack puts the summary above it as the synopsis.
set(CPACK_PACKAGE_DESCRIPTION "The accountant types the values of one cheque; the program prints only
those values on the pre-printed cheque of one of 16 banks, each at the
position its layout requires: the issue date and the amount in Chinese
capitals, the amount digit by digit, payer bank, payee, account, purpose
and the stub.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vozaroz.org/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries the executable links come from dpkg-shlibdeps; what it reaches only at run time is
# named here: the printer tools it starts (lpstat, lp) and the CUPS library, the Song faces of the
# print and the window, Qt's platform plugins, Qt SQL's SQLite driver (the journal) and Qt's
# Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "cups-client, libcups2, fonts-arphic-uming, fonts-arphic-gbsn00lp, qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n")
# The print service itself: a machine that prints through another computer's CUPS needs only the
# client, so the scheduler is recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
include(CPack)
