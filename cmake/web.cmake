# The browser build, configured by emcmake: the one program with the page as its display, and
# the static site around it. Nothing of the terminal's tty, terminfo or signals is in it.
# src/web/main.cpp stands for src/main.cpp.
set(web_sources ${PROJECT_SOURCE_DIR}/src/terminal/locale_charset.cpp)
foreach(room io console files screen toolkit converter cli web)
  file(GLOB_RECURSE room_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${room}/*.cpp)
  list(APPEND web_sources ${room_sources})
endforeach()
# The terminal's side of the command line, and any room's Windows half, stay out.
# Matched below src/, so that a checkout in a folder named windows keeps its sources.
list(FILTER web_sources EXCLUDE REGEX "/src/cli/terminal/|/src/[a-z_]+/(.*/)?windows/")

set(DAT2TDT_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the static site is made")
add_executable(dat2tdt ${web_sources})
target_include_directories(dat2tdt PRIVATE ${PROJECT_SOURCE_DIR}/src)
# --help names the sample collection: in the browser it lies beside the page.
target_compile_definitions(dat2tdt PRIVATE DAT2TDT_VERSION="${PROJECT_VERSION}"
                           DAT2TDT_SAMPLE_COLLECTION="drucker.dat neben dieser Seite")
set_target_properties(dat2tdt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DAT2TDT_SITE})
# The text reader reports a fault by exception, and the command line catches bad_alloc.
target_compile_options(dat2tdt PRIVATE -Oz -fexceptions)
# A module made afresh for every run: each run starts from the program's own start-up state,
# and the page keeps the compiled code. Asyncify lets the program wait for keys in its own loop.
target_link_options(dat2tdt PRIVATE
  -Oz -fexceptions -sASYNCIFY -sMODULARIZE -sEXPORT_NAME=createDat2tdt -sINVOKE_RUN=0 -sEXIT_RUNTIME
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH -sFILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -sINCOMING_MODULE_JS_API=preRun,onExit,onAbort,instantiateWasm,noInitialRun)

# The page and what it loads beside the program: its script and styles, the screen's font from
# Debian's fonts-dejavu-core with the font's licence, and the sample collection.
set(DAT2TDT_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    CACHE FILEPATH "The monospaced font the page's screen is drawn in")
set(DAT2TDT_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright
    CACHE FILEPATH "The font's licence")
set(site_files)
foreach(pair "web/index.html:index.html" "web/page.js:page.js" "web/style.css:style.css"
             "examples/drucker.dat:drucker.dat")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${DAT2TDT_SITE}/${to}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${from} ${DAT2TDT_SITE}/${to}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND site_files ${DAT2TDT_SITE}/${to})
endforeach()
add_custom_command(OUTPUT ${DAT2TDT_SITE}/DejaVuSansMono.ttf ${DAT2TDT_SITE}/DejaVuSansMono.LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${DAT2TDT_FONT} ${DAT2TDT_SITE}/DejaVuSansMono.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${DAT2TDT_FONT_LICENCE}
                           ${DAT2TDT_SITE}/DejaVuSansMono.LICENSE.txt
                   DEPENDS ${DAT2TDT_FONT} ${DAT2TDT_FONT_LICENCE} VERBATIM)
add_custom_target(site ALL DEPENDS ${site_files} ${DAT2TDT_SITE}/DejaVuSansMono.ttf
                                   ${DAT2TDT_SITE}/DejaVuSansMono.LICENSE.txt)
