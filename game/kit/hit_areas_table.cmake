# Writes art/pictures/hit_areas.txt as a C++ table (game::hitAreas()), so the
# game, the art test and the scene tests read the rectangles from that one
# file. Run at build time: cmake -DSOURCE=hit_areas.txt -DOUTPUT=table.cpp -P
# this file. A row that does not read as six numbers and a place stops the
# build, rather than leaving a rectangle out.
file(STRINGS ${SOURCE} lines)
set(number "(-?[0-9]+)")
set(gap "[ \t]+")
set(rows "")
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^([^# \t]+)${gap}${number}${gap}${number}${gap}${number}${gap}${number}${gap}${number}${gap}${number}${gap}([^# \t][^#]*[^# \t])[ \t]*$")
    message(FATAL_ERROR "${SOURCE}:${line_number}: not a picture, six numbers and a place: ${line}")
  endif()
  string(REPLACE "\"" "\\\"" where "${CMAKE_MATCH_8}")
  string(APPEND rows "    {\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, "
         "${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, ${CMAKE_MATCH_6}, ${CMAKE_MATCH_7}, \"${where}\"},\n")
endforeach()
file(WRITE ${OUTPUT} "// Written at build time from art/pictures/hit_areas.txt; edit that file.\n"
  "#include \"game/kit/hit_areas.h\"\n\n"
  "namespace game {\n\nnamespace {\nconstexpr HitArea kHitAreas[] = {\n${rows}};\n}  // namespace\n\n"
  "std::span<const HitArea> hitAreas() { return kHitAreas; }\n\n}  // namespace game\n")
