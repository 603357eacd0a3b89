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

# The manual pages, English and Hungarian, and the package's change log go in compressed, as Debian keeps
# them: gzip -9n, so the same sources give the same bytes.
set(TITOKVAR_GZIP_FOLDER ${CMAKE_BINARY_DIR}/packaging/gz)
set(gzip_files)
foreach(pair "man/titokvar.1:man1/titokvar.1" "man/titokvar.hu.1:hu/man1/titokvar.1" "changelog:changelog")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    set(output ${TITOKVAR_GZIP_FOLDER}/${target})
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(
        OUTPUT ${output}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${source} ${output}
        COMMAND gzip -9nf ${output}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source}
        VERBATIM)
    list(APPEND gzip_files ${output}.gz)
endforeach()
add_custom_target(titokvar_gzip_docs ALL DEPENDS ${gzip_files})

install(FILES ${TITOKVAR_GZIP_FOLDER}/man1/titokvar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TITOKVAR_GZIP_FOLDER}/hu/man1/titokvar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hu.titokvar.titokvar.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${TITOKVAR_GZIP_FOLDER}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/titokvar)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME titokvar)

# The Debian package (make package). The installed desktop entry, file type and icons are picked up by
# the desktop-file-utils, shared-mime-info and icon-cache triggers of the system; no scripts of our own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME titokvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kovács Gábor")
set(CPACK_PACKAGE_CONTACT "Kovács Gábor <kovacs.gabor@titokvar.hu>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password manager for web-site logins, Hungarian user interface")
# Lines of the long description stay under 80 columns, as package tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Titokvar 3+ keeps web-site logins (name, address, user name, password,\n"
    "e-mail and comment) in one encrypted .tvx database file, protected by\n"
    "AES-256 under a password that is never stored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The control files with the modes dpkg gives them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://titokvar.hu")
# The libraries come from dpkg-shlibdeps. Qt loads its platform plugins at run time, out of its sight, and
# without them the program cannot open a window, so that package is named here, as is the font that
# stands in for Verdana and Tahoma.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons and dialogs) are shown in Hungarian from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
include(CPack)
