# Checks a particle definition before it is copied into the assets: the
# property-list frame, every key the loader reads (and no other), each with
# a value of the right kind. Run as
#   cmake -DSOURCE=in.plist -DOUTPUT=out.plist -P check_plist.cmake
cmake_minimum_required(VERSION 3.20)
set(NUMBER_KEYS maxParticles emitSeconds emissionRate angle angleVariance speed
  speedVariance life lifeVariance startSize startSizeVariance endSize endSizeVariance
  startSpin startSpinVariance endSpin endSpinVariance gravityX gravityY radialAccel
  radialAccelVariance tangentialAccel tangentialAccelVariance positionVarianceX
  positionVarianceY)
set(COLOUR_KEYS startColor startColorVariance endColor endColorVariance)

file(READ ${SOURCE} text)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" text "${text}")

function(fail message)
  message(FATAL_ERROR "${SOURCE}: ${message}")
endfunction()

if(NOT text MATCHES "^[ \t\r\n]*<\\?xml[^>]*\\?>[ \t\r\n]*<plist version=\"1.0\">[ \t\r\n]*<dict>")
  fail("expected <?xml ...?> then <plist version=\"1.0\"><dict>")
endif()
if(NOT text MATCHES "</dict>[ \t\r\n]*</plist>[ \t\r\n]*$")
  fail("expected the file to end with </dict></plist>")
endif()

set(space "[ \t\r\n]*")
set(real "<real>${space}[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?${space}</real>")
set(integer "<integer>${space}[-+]?[0-9]+${space}</integer>")

function(expect key pattern what)
  string(REGEX MATCHALL "<key>${key}</key>" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    fail("key ${key} must appear once")
  endif()
  if(NOT text MATCHES "<key>${key}</key>${space}${pattern}")
    fail("key ${key} needs ${what}")
  endif()
endfunction()

foreach(key ${NUMBER_KEYS})
  expect(${key} "(${real}|${integer})" "a number")
endforeach()
foreach(key ${COLOUR_KEYS})
  expect(${key} "<array>${space}${real}${space}${real}${space}${real}${space}${real}${space}</array>"
    "an array of four reals (r g b a)")
endforeach()
expect(texture "<string>[^<]+\\.png</string>" "a .png file name")
expect(additive "<(true|false)/>" "<true/> or <false/>")

string(REGEX MATCHALL "<key>[^<]*</key>" keys "${text}")
foreach(entry ${keys})
  string(REGEX REPLACE "</?key>" "" key "${entry}")
  if(NOT key IN_LIST NUMBER_KEYS AND NOT key IN_LIST COLOUR_KEYS
     AND NOT key STREQUAL "texture" AND NOT key STREQUAL "additive")
    fail("unknown key ${key}")
  endif()
endforeach()

configure_file(${SOURCE} ${OUTPUT} COPYONLY)
