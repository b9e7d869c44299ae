# Configures the project in a build folder of its own, as a user does before and after rsync is
# installed, and checks which rsync digest the agent gets: a configure that has none stops with
# a message and keeps no empty digest in the cache, and one run after rsync came takes its digest.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -P tst_rsyncdigest.cmake

set(build "${WORK_DIR}/build")
set(rsync "${WORK_DIR}/rsync")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# configure(<succeeds|fails> <text the output must hold> <-D arguments>...)
function(configure outcome expected)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
                "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DVESK_TESTS=OFF ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    if(status EQUAL 0)
        set(outcome_seen succeeds)
    else()
        set(outcome_seen fails)
    endif()
    if(NOT outcome_seen STREQUAL outcome)
        message(FATAL_ERROR "configure ${ARGN}: expected it ${outcome}, status ${status}:\n${output}")
    endif()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "configure ${ARGN}: no \"${expected}\" in:\n${output}")
    endif()
endfunction()

# expect_cached_digest(<digest>), or no argument: no digest in the cache at all, not even empty.
function(expect_cached_digest)
    file(STRINGS "${build}/CMakeCache.txt" entries REGEX "^VESK_RSYNC_SHA256:")
    list(TRANSFORM entries REPLACE "^VESK_RSYNC_SHA256:[A-Z]*=" "=")
    list(TRANSFORM ARGN PREPEND "=")
    if(NOT "${entries}" STREQUAL "${ARGN}")
        message(FATAL_ERROR "cached digest: \"${entries}\", expected \"${ARGN}\"")
    endif()
endfunction()

function(expect_compiled_digest expected)
    file(READ "${build}/engine/installationvalues.h" header)
    string(FIND "${header}" "compiledRsyncSha256 = R\"vesk(${expected})vesk\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "compiled digest is not ${expected}:\n${header}")
    endif()
endfunction()

set(no_digest "Install rsync first (apt-get install rsync) and configure again, or give the SHA-256 digest of the rsync program at VESK_RSYNC_URL: -DVESK_RSYNC_SHA256=")

# Before rsync is installed.
configure(fails "${no_digest}" "-DVESK_RSYNC_SOURCE=${rsync}")
expect_cached_digest()
# An empty digest that an earlier configure left in the cache is no digest.
configure(fails "${no_digest}" "-DVESK_RSYNC_SHA256:STRING=")
expect_cached_digest()

# Once rsync is there, the same build folder takes its digest, afresh at every configure.
file(WRITE "${rsync}" "the rsync program")
configure(succeeds "Generating done")
file(SHA256 "${rsync}" installed)
expect_compiled_digest("${installed}")
expect_cached_digest()
# An upgraded rsync configures the build again at its next build.
file(WRITE "${rsync}" "the rsync program, upgraded")
if(GENERATOR MATCHES "Ninja")
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target build.ninja
                    OUTPUT_QUIET RESULT_VARIABLE status)
else()
    configure(succeeds "Generating done")
endif()
file(SHA256 "${rsync}" upgraded)
expect_compiled_digest("${upgraded}")

# A digest given is kept, whatever the rsync at hand.
string(REPEAT "0123456789ABCDEF" 4 given)
configure(succeeds "Generating done" "-DVESK_RSYNC_SHA256=${given}")
expect_compiled_digest("${given}")
expect_cached_digest("${given}")
configure(fails "VESK_RSYNC_SHA256 is \"${given}0\", which is no SHA-256 digest"
          "-DVESK_RSYNC_SHA256=${given}0")
configure(fails "which is no SHA-256 digest" "-DVESK_RSYNC_SHA256=sha256:${installed}")
file(REMOVE_RECURSE "${WORK_DIR}")
