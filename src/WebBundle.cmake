# The page: the game built for the browser, its data packed beside it, and the page's own files, all
# in one folder that any static server can serve.
set(OCTO_WEB_BUNDLE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
find_program(PYFTSUBSET pyftsubset REQUIRED)

# Only the glyphs the font atlas bakes (printable ASCII, the accented letters it adds, and the
# replacement mark): the whole typeface would be most of the download. FontForge's timestamp table
# (FFTM) is dropped by name: the subsetter would drop it anyway, with a warning in the build's output.
set(web_font ${CMAKE_CURRENT_BINARY_DIR}/font.ttf)
add_custom_command(
    OUTPUT ${web_font}
    COMMAND ${PYFTSUBSET} ${OCTO_FONT_FILE} --output-file=${web_font} --no-hinting --desubroutinize --drop-tables+=FFTM
            --layout-features= --unicodes=U+0020-007E,U+00C0,U+00C4,U+00C7,U+00C8,U+00C9,U+00D1,U+00D6,U+00DC,U+00DF,U+00E0,U+00E4,U+00E7,U+00E8,U+00E9,U+00F1,U+00F6,U+00FC,U+FFFD
    DEPENDS ${OCTO_FONT_FILE}
    COMMENT "Keeping the game's glyphs of ${OCTO_FONT_FILE}"
    VERBATIM)

file(GLOB web_app_sources CONFIGURE_DEPENDS app/web/*.cpp)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_executable(octoblock ${web_app_sources} ${web_font})
target_link_libraries(octoblock PRIVATE octo_app octo_synth)
set_target_properties(octoblock PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OCTO_WEB_BUNDLE_DIR} LINK_DEPENDS
                                                                                      "${web_font};${web_assets}")
# The renderer draws with WebGL 1 alone: no extension is switched on when the context is made, which
# took a quarter of a second of a slow phone's start.
target_link_options(
    octoblock PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -lopenal
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${web_font}@/font.ttf")

# The page's own files, and the pages the game opens (the privacy page, from assets/), copied beside the
# game whenever they change: a page the game opens is then on the page's own origin, and offline too.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.webmanifest
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.svg ${PROJECT_SOURCE_DIR}/web/*.png
     ${PROJECT_SOURCE_DIR}/assets/*.html)
set(page_copies)
foreach(page ${page_files})
    get_filename_component(name ${page} NAME)
    add_custom_command(
        OUTPUT ${OCTO_WEB_BUNDLE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${page} ${OCTO_WEB_BUNDLE_DIR}/${name}
        DEPENDS ${page}
        VERBATIM)
    list(APPEND page_copies ${OCTO_WEB_BUNDLE_DIR}/${name})
endforeach()
add_custom_target(octoblock_page ALL DEPENDS ${page_copies})
