# Encodes the music the plan names (its "part music" line) from its sound
# description at the web's bit rate (WEB_MUSIC_KBPS, 80 by default: the
# lowest at which, decoded and set against the game's own 128 kbit/s, the
# coding noise rises by at most 3 dB in every band where the music is within
# 20 dB of its loudest. Measured on the background music: below 500 Hz,
# 500 Hz-2 kHz and 2-5 kHz it rises by 1.0 / 0.9 / 2.2 dB at 80 kbit/s, by
# 1.4 / 1.1 / 3.3 dB at 64 and 1.9 / 1.6 / 4.1 dB at 56; lower rates leave no
# room at 44.1 kHz for the frame that keeps the loop seamless):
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
