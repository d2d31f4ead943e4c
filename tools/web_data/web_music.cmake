# Encodes the music the plan names (its "part music" line) from its sound
# description at the web's bit rate (WEB_MUSIC_KBPS, 64 by default: measured
# on the background music against its own 128 kbit/s, decoded, the coding
# noise rises by 0.7 / 1.1 / 3.0 dB in the bands below 500 Hz, to 2 kHz and
# to 5 kHz where the music is; at 56 kbit/s, the next lower rate, by 3.8 dB
# to 5 kHz; lower rates leave no room at 44.1 kHz for the frame that keeps
# the loop seamless):
#   cmake -DPLAN=plan.txt -DSOUND_TOOL=barbershop_sound -DSOURCES=art/sounds
#         -DOUT=dir -DKBPS=64 -DSTAMP=file -P web_music.cmake
file(STRINGS ${PLAN} music REGEX "^part music ")
string(REGEX REPLACE "^part music " "" music "${music}")
string(REPLACE " " ";" music "${music}")
file(MAKE_DIRECTORY ${OUT})
foreach(file IN LISTS music)
  string(REGEX REPLACE "\\.mp3$" ".txt" source "${file}")
  execute_process(COMMAND ${SOUND_TOOL} ${SOURCES}/${source} ${OUT}/${file} --bitrate ${KBPS}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot encode ${file} for the web")
  endif()
endforeach()
file(WRITE ${STAMP} "${music}\n")
