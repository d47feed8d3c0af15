# The Windows release, made by the Windows build (cmake/packaging.cmake):
#   TransHorvexValencia-VERSION.msi          the installer (wixl, Debian's package wixl)
#   TransHorvexValencia-VERSION-windows.zip  the same files, to copy by hand
# both in the build folder's packages/. They hold TransHorvexValencia.exe,
# transhorvex.exe and the guide (guia.html); the MSI also a start-menu folder
# with the window and the guide. Built with everything when wixl and zip are
# there; tests/package/msi_test.sh installs the MSI under Wine.
find_program(TH_WIXL wixl)
find_program(TH_ZIP zip)
if(NOT TH_WIXL OR NOT TH_ZIP OR NOT TARGET TransHorvexValencia)
  message(STATUS "No Windows packages: wixl or zip missing (scripts/install-deps.sh installs them)")
  return()
endif()

set(th_packages ${CMAKE_BINARY_DIR}/packages)
set(TH_MSI ${th_packages}/TransHorvexValencia-${PROJECT_VERSION}.msi)
set(TH_WINDOWS_ZIP ${th_packages}/TransHorvexValencia-${PROJECT_VERSION}-windows.zip)
set(th_wxs ${PROJECT_SOURCE_DIR}/packaging/windows/TransHorvexValencia.wxs)
# wixl takes the files' sources relative to the folder it runs in (it refuses
# absolute ones): the files are gathered in one folder and wixl runs there.
set(th_stage ${CMAKE_BINARY_DIR}/packaging/windows)
file(MAKE_DIRECTORY ${th_stage})
add_custom_command(
  OUTPUT ${TH_MSI} ${TH_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${th_stage}/TransHorvexValencia
  COMMAND ${CMAKE_COMMAND} -E make_directory ${th_stage}/TransHorvexValencia ${th_packages}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:TransHorvexValencia> $<TARGET_FILE:transhorvex> ${th_guide_html}
          ${th_stage}/TransHorvexValencia
  COMMAND ${CMAKE_COMMAND} -E copy ${th_wxs} ${th_stage}/TransHorvexValencia.wxs
  COMMAND ${TH_WIXL} --arch x64 -D Version=${PROJECT_VERSION} -D BinDir=TransHorvexValencia
          -D GuideDir=TransHorvexValencia -o ${TH_MSI} TransHorvexValencia.wxs
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TH_WINDOWS_ZIP}
  # Flat: unzipped into the generator's folder, the files land beside it.
  COMMAND ${TH_ZIP} -q -X -j ${TH_WINDOWS_ZIP} TransHorvexValencia/TransHorvexValencia.exe
          TransHorvexValencia/transhorvex.exe TransHorvexValencia/guia.html
  WORKING_DIRECTORY ${th_stage}
  DEPENDS TransHorvexValencia transhorvex ${th_guide_html} ${th_wxs}
  COMMENT "The Windows installer and portable ZIP (packages/)")
add_custom_target(th_windows_packages ALL DEPENDS ${TH_MSI} ${TH_WINDOWS_ZIP})

# Installed and removed under Wine in a prefix of its own (about two minutes).
if(TH_BUILD_TESTS AND CMAKE_CROSSCOMPILING)
  add_test(NAME Package.Msi COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/msi_test.sh ${CMAKE_BINARY_DIR}
                                    ${PROJECT_VERSION} ${TH_MSI} ${TH_WINDOWS_ZIP})
  set_tests_properties(Package.Msi PROPERTIES TIMEOUT 900)
endif()
