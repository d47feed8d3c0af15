# What a school installs. Included by the top-level CMakeLists.txt.
#
# Both builds render the Spanish guide (docs/guia/guia.md) as one HTML page,
# guia/guia.html in the build folder. The Linux build installs the programs,
# the menu entry, the icon, the manual page of transhorvex and the guide, and
# packages them as a .deb with CPack (`cpack -G DEB` in the build folder;
# scripts/check-deb.sh, scripts/release.sh). The Windows build makes the MSI
# and the portable ZIP (cmake/windows-package.cmake).

find_program(TH_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TH_SYSTEM_PYTHON3)
  find_program(TH_SYSTEM_PYTHON3 python3)
endif()
set(th_guide_source ${PROJECT_SOURCE_DIR}/docs/guia/guia.md)
set(th_guide_html ${CMAKE_BINARY_DIR}/guia/guia.html)
file(GLOB th_guide_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/img/*.png ${PROJECT_SOURCE_DIR}/docs/screenshots/*.png)
add_custom_command(
  OUTPUT ${th_guide_html}
  COMMAND ${TH_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/guide-html.py ${th_guide_source} ${th_guide_html}
          ${PROJECT_VERSION}
  DEPENDS ${th_guide_source} ${th_guide_pictures} ${PROJECT_SOURCE_DIR}/scripts/guide-html.py
  COMMENT "The guide as HTML (guia/guia.html)")
add_custom_target(th_guide ALL DEPENDS ${th_guide_html})

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-package.cmake)
  return()
endif()

include(GNUInstallDirs)
set(th_package transhorvexvalencia)
set(th_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${th_package})

install(TARGETS transhorvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET TransHorvexValencia)
  install(TARGETS TransHorvexValencia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/transhorvexvalencia.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/transhorvexvalencia.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages: transhorvex's from its own help (help2man), the window's
# written by hand; the Debian changelog from CHANGELOG.md. All compressed as
# Debian's policy asks (gzip -n: no name or time inside, the same bytes each build).
set(th_man_dir ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${th_man_dir}/transhorvex.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${th_man_dir}
  COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/linux/man-commands.sh $<TARGET_FILE:transhorvex>
          ${th_man_dir}/commands.h2m
  COMMAND help2man --no-info --locale=es_ES.UTF-8 --section=1
          "--name=intercambio de datos entre MIRSAL y el generador de horarios Horvex"
          --include=${PROJECT_SOURCE_DIR}/packaging/linux/transhorvex.h2m --include=${th_man_dir}/commands.h2m
          --output=${th_man_dir}/transhorvex.1 $<TARGET_FILE:transhorvex>
  COMMAND gzip -n -9 -f ${th_man_dir}/transhorvex.1
  DEPENDS transhorvex ${PROJECT_SOURCE_DIR}/packaging/linux/transhorvex.h2m
          ${PROJECT_SOURCE_DIR}/packaging/linux/man-commands.sh
  COMMENT "The manual page of transhorvex (help2man)")
add_custom_command(
  OUTPUT ${th_man_dir}/TransHorvexValencia.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${th_man_dir}
  COMMAND sed "s/@VERSION@/${PROJECT_VERSION}/" ${PROJECT_SOURCE_DIR}/packaging/linux/TransHorvexValencia.1
          > ${th_man_dir}/TransHorvexValencia.1
  COMMAND gzip -n -9 -f ${th_man_dir}/TransHorvexValencia.1
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/TransHorvexValencia.1
  COMMENT "The manual page of TransHorvexValencia")
add_custom_command(
  OUTPUT ${th_man_dir}/changelog.gz
  COMMAND ${TH_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/packaging/linux/debian-changelog.py
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${th_package} ${PROJECT_VERSION} ${th_man_dir}/changelog
  COMMAND gzip -n -9 -f ${th_man_dir}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/linux/debian-changelog.py
  COMMENT "The Debian changelog from CHANGELOG.md")
add_custom_target(th_package_files ALL DEPENDS ${th_man_dir}/transhorvex.1.gz ${th_man_dir}/TransHorvexValencia.1.gz
                                               ${th_man_dir}/changelog.gz)
install(FILES ${th_man_dir}/transhorvex.1.gz ${th_man_dir}/TransHorvexValencia.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${th_man_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/linux/copyright DESTINATION ${th_doc_dir})
install(FILES ${th_guide_html} ${th_guide_source} DESTINATION ${th_doc_dir}/guia)

# The package built, checked by lintian, unpacked and run (about a minute).
if(TH_BUILD_TESTS)
  add_test(NAME Package.Deb COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/deb_test.sh ${CMAKE_BINARY_DIR}
                                    ${PROJECT_VERSION} $<TARGET_FILE:demo_school>)
  set_tests_properties(Package.Deb PROPERTIES TIMEOUT 600)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${th_package})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TransHorvexValencia")
set(CPACK_PACKAGE_CONTACT "Equipo de TransHorvexValencia <transhorvexvalencia@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "intercambio de datos entre MIRSAL y el generador Horvex")
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TransHorvexValencia lleva los datos de un centro docente de un sistema a otro:
exporta asignaturas, profesores, aulas, alumnos, grupos y docencia de MIRSAL
a las tablas de entrada del generador de horarios Horvex, e importa el
horario que este genera a las tablas de horario de MIRSAL, con copias de
seguridad de lo que sustituye.

Incluye la ventana TransHorvexValencia, la orden por lotes transhorvex y la
guía del administrador en castellano (/usr/share/doc/transhorvexvalencia/guia).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fet)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
