# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
#   bin/gravewick
#   share/gravewick/builtin/            the built-in content, as in assets/builtin
#   share/gravewick/bundles/Linux/      the packed bundles and their manifest
#   share/applications/, share/metainfo/, share/icons/hicolor/<size>/apps/
# The installed program finds its content at <its folder>/../share/gravewick.
include(GNUInstallDirs)

set(GRAVEWICK_APP_ID com.orvane.gravewick)
set(GRAVEWICK_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game, for AppStream")
set(GRAVEWICK_SCREENSHOT_URL "https://gravewick.invalid/screenshots" CACHE STRING
  "Where the AppStream screenshots are published (stage.png, clear.png, fullscreen.png)")
set(GRAVEWICK_MAINTAINER "Gravewick maintainers <maintainers@gravewick.invalid>" CACHE STRING
  "Maintainer field of the Debian package")
find_program(GRAVEWICK_RSVG_CONVERT rsvg-convert REQUIRED)

# The content packed as a player gets it. The tool keeps the archive of every bundle whose
# inputs did not change, so a repack after one edit costs only that bundle.
file(GLOB_RECURSE gravewick_content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set(GRAVEWICK_PACKED_DIR ${PROJECT_BINARY_DIR}/bundles)
set(gravewick_manifest ${GRAVEWICK_PACKED_DIR}/Linux/manifest.json)
add_custom_command(OUTPUT ${gravewick_manifest}
  COMMAND gravewick-bundle ${PROJECT_SOURCE_DIR}/assets ${GRAVEWICK_PACKED_DIR}
  DEPENDS gravewick-bundle ${gravewick_content_files}
  COMMENT "Packing assets/ into ${GRAVEWICK_PACKED_DIR}"
  VERBATIM)
add_custom_target(gravewick_bundles ALL DEPENDS ${gravewick_manifest})

# The icon is the walker zombie's head from the game's own art, rendered at each size.
set(gravewick_icon_svg ${PROJECT_SOURCE_DIR}/assets/bundles/game/art/zombie/zombie_walker_head.svg)
set(gravewick_icon_pngs)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${GRAVEWICK_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${GRAVEWICK_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
      --format=png --output=${png} ${gravewick_icon_svg}
    DEPENDS ${gravewick_icon_svg}
    VERBATIM)
  list(APPEND gravewick_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(gravewick_icons ALL DEPENDS ${gravewick_icon_pngs})
install(FILES ${gravewick_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${GRAVEWICK_APP_ID}.svg)

configure_file(${PROJECT_SOURCE_DIR}/packaging/${GRAVEWICK_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${GRAVEWICK_APP_ID}.metainfo.xml @ONLY)

install(TARGETS gravewick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/builtin DESTINATION ${CMAKE_INSTALL_DATADIR}/gravewick)
install(DIRECTORY ${GRAVEWICK_PACKED_DIR}/Linux DESTINATION ${CMAKE_INSTALL_DATADIR}/gravewick/bundles)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${GRAVEWICK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${GRAVEWICK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gravewick)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 2D physics puzzle game with knives, balloons and zombies")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GRAVEWICK_MAINTAINER})
# The libraries it links come from dpkg-shlibdeps; the font is read as a file.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
include(CPack)
