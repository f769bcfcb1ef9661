# The libraries of the browser build, built from Debian's sources into a prefix by tools/build-web.sh
# (CMAKE_FIND_ROOT_PATH and SDL2_DIR point there, ahead of Emscripten's sysroot and its SDL2 port).
# They are given the names the desktop build's pkg-config modules have, so the folders below link them
# the same way; the browser has no libpng (pictures are never written there).
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image 2.6.3's package asks for libjpeg and libpng even when its stb_image backend decodes both;
# nothing of theirs is linked, so empty stand-ins answer.
foreach(unused JPEG::JPEG PNG::PNG)
    add_library(${unused} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)

foreach(pair "SDL2=SDL2::SDL2-static" "SDL2_IMAGE=SDL2_image::SDL2_image-static"
             "SDL2_TTF=SDL2_ttf::SDL2_ttf-static" "SDL2_MIXER=SDL2_mixer::SDL2_mixer-static")
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 target)
    add_library(PkgConfig::${name} INTERFACE IMPORTED)
    set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${target})
endforeach()
add_library(PkgConfig::PNG INTERFACE IMPORTED)

add_library(tinyxml_external INTERFACE)
target_include_directories(tinyxml_external SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(tinyxml_external INTERFACE ${TINYXML_LIBRARY})
# xxHash's header alone, its functions compiled in where they are used.
find_path(XXHASH_INCLUDE_DIR xxhash.h REQUIRED)
add_library(xxhash_external INTERFACE)
target_include_directories(xxhash_external SYSTEM INTERFACE ${XXHASH_INCLUDE_DIR})
target_compile_definitions(xxhash_external INTERFACE XXH_INLINE_ALL)
