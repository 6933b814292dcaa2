# The Debian package: `cpack -G DEB` in a release build folder makes sylvoran_<version>_<arch>.deb.
# Its library dependencies come from dpkg-shlibdeps; the other ones are listed here.
set(CPACK_PACKAGE_NAME sylvoran)
set(CPACK_PACKAGE_VENDOR "The Sylvoran developers")
set(CPACK_PACKAGE_CONTACT "The Sylvoran developers <sylvoran@sylvoran.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw family-tree charts and edit them")
set(CPACK_PACKAGE_DESCRIPTION
  "Sylvoran draws descendant trees, ancestral trees and wheel charts from GEDCOM files and
family files, and edits them as vector drawings: save, print and export them.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://sylvoran.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The charts are measured and drawn with these fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-svg-plugins | libqt6svg6, shared-mime-info, desktop-file-utils")
include(CPack)
