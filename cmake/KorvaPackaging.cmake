# How the product installs (GNUInstallDirs layout) and how CPack turns it into Debian packages.
# Three packages, one install component each:
#   module  -> mapeamento-desossa        the module library and the command-line renderer
#   plantdb -> mapeamento-desossa-plantdb the plant database stand-in tool
#   host    -> korva-host                 the demo host
# Nothing from tests or benchmarks is installed.

set(KORVA_PACKAGE_MAINTAINER "Mapeamento Desossa developers <mapeamento-desossa@korva.example>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(KORVA_DEB_SOURCE mapeamento-desossa)

find_program(HELP2MAN_PROGRAM help2man)
find_program(GZIP_PROGRAM gzip REQUIRED)
if(NOT HELP2MAN_PROGRAM)
  message(STATUS "help2man not found: the programs get no manual pages")
endif()

# Everything the packages install; scripts/demo and scripts/package build only this.
add_custom_target(product)

# A program of the product: installed into bin with its manual page, made at build time from
# its --help and --version by help2man and compressed as Debian expects. help2man runs the
# program from its folder through PATH, so that its usage line names it without the build
# path; the program needs no display for either option.
function(korva_install_program target component summary)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  add_dependencies(product ${target})
  if(NOT HELP2MAN_PROGRAM)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${target}>:$ENV{PATH}"
            QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8
            ${HELP2MAN_PROGRAM} --no-info --name=${summary}
            --output=${page} ${target}
    COMMAND ${GZIP_PROGRAM} -9nf ${page}
    DEPENDS ${target}
    COMMENT "Manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page}.gz)
  add_dependencies(product ${target}_man_page)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

# Every package carries its copyright and changelog in /usr/share/doc/<package>.
string(TIMESTAMP KORVA_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_BINARY_DIR}/packaging/changelog
          > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Package changelog")
add_custom_target(korva_package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_dependencies(product korva_package_changelog)

set(korva_packages module mapeamento-desossa plantdb mapeamento-desossa-plantdb host korva-host)
while(korva_packages)
  list(POP_FRONT korva_packages component package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
                ${PROJECT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endwhile()
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/mapeamento-desossa COMPONENT module)
install(FILES ${PROJECT_SOURCE_DIR}/src/platform/reporting/devices/archive/README.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/mapeamento-desossa
        RENAME page-archive-format.md COMPONENT module)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mapeamento-desossa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korva")
set(CPACK_PACKAGE_CONTACT ${KORVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL module plantdb host)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)

set(CPACK_DEBIAN_MODULE_PACKAGE_NAME mapeamento-desossa)
set(CPACK_DEBIAN_MODULE_PACKAGE_DEPENDS "fonts-liberation, unixodbc")
set(CPACK_DEBIAN_MODULE_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The module is a shared library in the public folder: a shlibs file (made for every package
# that holds a library) and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_MODULE_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# Control files get the modes policy asks for, whatever the checkout's umask gave them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_MODULE_DESCRIPTION
  "deboning mapping report module of the Korva plant system
The report module that the plant's enterprise system loads at run time
(libmapeamento_desossa.so.1): it opens one database session with the
credentials the host hands it, shows the 'Mapeamento Desossa' parameter
form and lays every deboned quarter out as a paginated report with group
totals, previewed on screen, printed, or saved as PDF, PNG or page archive.
.
The package also holds mapeamento-desossa, which renders the same report
without a window from the command line, and shows page archives again.
It reads SQLite, PostgreSQL and, through unixODBC, Oracle databases.")

set(CPACK_DEBIAN_PLANTDB_PACKAGE_NAME mapeamento-desossa-plantdb)
set(CPACK_DEBIAN_PLANTDB_DESCRIPTION
  "plant database stand-in for the deboning mapping report
The plantdb tool creates the plant database that the deboning mapping
report reads (schema, plant functions and role) on SQLite or PostgreSQL,
fills it with generated, reproducible plant data at any scale, and
summarises a database's tables. For demonstrations, tests and training
where the plant's own database is not at hand.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME korva-host)
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "mapeamento-desossa (= ${PROJECT_VERSION}), fonts-liberation")
set(CPACK_DEBIAN_HOST_DESCRIPTION
  "demo host for the deboning mapping report module
korva-host plays the plant's enterprise system: it loads the report module
with dlopen, hands it a database connection and a company through the
module's exported functions, and opens the 'Mapeamento Desossa' report
from its menu, as the plant system does.")

include(CPack)
