# Our own targets treat every warning as an error; third-party headers come in as system headers.
function(doppler_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
        -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Werror)
endfunction()

# The simulation does exact integer arithmetic, so silent narrowing is an error there as well.
function(doppler_strict_warnings target)
    doppler_warnings(${target})
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
endfunction()
