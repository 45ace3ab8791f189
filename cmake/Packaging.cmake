# The Debian package: scripts/package builds it (cpack -G DEB in a Release build folder).
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VENDOR "Kelvaro")
set(CPACK_PACKAGE_CONTACT "Kelvaro developers <kelvaro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop reminder and day planner")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvaro keeps your reminders - a date, a title, a note, how often it repeats, how many days\n\
ahead you want to be warned, a year of birth to show an age and an alarm with its own sound - and\n\
shows everything that is coming up on a board of four messages a page.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELVARO_WEBSITE})
# Every library the executable links, with the versions it needs, as dpkg-shlibdeps finds them.
# What Qt loads at run time comes with those: the X11 platform plugin with libqt6gui6, the sound
# back end with libqt6multimedia6, a font with fontconfig. The menus find the entry and the icon
# through the triggers of desktop-file-utils and hicolor-icon-theme; nothing runs on install or
# removal, so the user's own files are never touched.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
