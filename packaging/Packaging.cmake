# Desktop integration and the Debian package: the desktop entry, the ".tvx" file type, the program icon
# in the hicolor theme, and CPack's DEB generator. Included once from the top-level CMakeLists.txt, after
# the program's own install rule.

set(TITOKVAR_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/images/program_icon.svg)
set(TITOKVAR_ICON_SIZES 16 24 32 48 64 128 256)
set(TITOKVAR_ICON_FOLDER ${CMAKE_BINARY_DIR}/packaging/icons)

# The PNG icons are rendered at build time from the same SVG the about box shows, by a small program of
# ours on Qt Svg, which the program needs anyway: no extra tool, and no committed copies to go stale.
add_executable(titokvar_render_icon ${CMAKE_CURRENT_LIST_DIR}/RenderIcon.cpp)
target_link_libraries(titokvar_render_icon PRIVATE Qt6::Gui Qt6::Svg)

set(icon_files)
foreach(size IN LISTS TITOKVAR_ICON_SIZES)
    list(APPEND icon_files ${TITOKVAR_ICON_FOLDER}/${size}x${size}/apps/titokvar.png)
endforeach()
add_custom_command(
    OUTPUT ${icon_files}
    COMMAND titokvar_render_icon ${TITOKVAR_ICON_SVG} ${TITOKVAR_ICON_FOLDER} ${TITOKVAR_ICON_SIZES}
    DEPENDS titokvar_render_icon ${TITOKVAR_ICON_SVG}
    COMMENT "Rendering the program icon"
    VERBATIM)
add_custom_target(titokvar_icons ALL DEPENDS ${icon_files})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/titokvar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/titokvar.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${TITOKVAR_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME titokvar.svg)
foreach(size IN LISTS TITOKVAR_ICON_SIZES)
    install(FILES ${TITOKVAR_ICON_FOLDER}/${size}x${size}/apps/titokvar.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package (make package). The installed desktop entry, file type and icons are picked up by
# the desktop-file-utils, shared-mime-info and icon-cache triggers of the system; no scripts of our own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME titokvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kovács Gábor")
set(CPACK_PACKAGE_CONTACT "Kovács Gábor <kovacs.gabor@titokvar.hu>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password manager for web-site logins, Hungarian user interface")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Titokvar 3+ keeps web-site logins (name, address, user name, password, e-mail and comment) in one\n"
    "encrypted .tvx database file, protected by AES-256 under a password that is never stored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://titokvar.hu")
# The libraries come from dpkg-shlibdeps. Qt loads its platform plugins at run time, out of its sight, and
# without them the program cannot open a window, so that package is named here, as is the font that
# stands in for Verdana and Tahoma.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
include(CPack)
