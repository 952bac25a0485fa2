# Who the Debian package names as its maintainer. The project has no address of its own, so it is
# whoever builds the package, found as Debian's own tools find them: DEBFULLNAME and DEBEMAIL,
# else the checkout's git identity, else the user on this host. DOPPLER_PACKAGE_MAINTAINER
# ("Name <address>") overrides all of them. DOPPLER_MAINTAINER_CONFIGURED is OFF when no one set
# an address, so that the package check knows the address is only the host's.
set(DOPPLER_PACKAGE_MAINTAINER "" CACHE STRING "The Debian package's maintainer, as Name <address>; empty: found as Debian's tools find it")

function(doppler_git_config key out)
    execute_process(COMMAND git config ${key} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
        set(value "")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(doppler_find_maintainer)
    set(configured ON)
    if(DOPPLER_PACKAGE_MAINTAINER)
        set(maintainer "${DOPPLER_PACKAGE_MAINTAINER}")
    elseif("$ENV{DEBEMAIL}" MATCHES "<")
        set(maintainer "$ENV{DEBEMAIL}") # already Name <address>, as dch reads it
    else()
        set(name "$ENV{DEBFULLNAME}")
        set(address "$ENV{DEBEMAIL}")
        if(NOT address)
            doppler_git_config(user.email address)
        endif()
        if(NOT name)
            doppler_git_config(user.name name)
        endif()
        if(NOT address)
            set(configured OFF)
            execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            execute_process(COMMAND hostname --fqdn OUTPUT_VARIABLE host OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            set(address "${user}@${host}")
        endif()
        if(NOT name)
            set(name "The Doppler Effect developers")
        endif()
        set(maintainer "${name} <${address}>")
    endif()
    set(DOPPLER_MAINTAINER "${maintainer}" PARENT_SCOPE)
    set(DOPPLER_MAINTAINER_CONFIGURED ${configured} PARENT_SCOPE)
endfunction()

doppler_find_maintainer()
