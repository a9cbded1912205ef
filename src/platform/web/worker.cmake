# Writes the site's service worker from its template (site/service-worker.js):
# the SHA-256 of each of the site's files, and the build's version, made of
# them all and the template, so that every build whose files or worker differ
# is a new worker with a cache of its own.
#   cmake -DSITE=folder -DTEMPLATE=service-worker.js -DFILES=name,name,... -P worker.cmake
string(REPLACE "," ";" names "${FILES}")
set(BITPAINT_SITE_FILES "{")
set(separator "")
set(digests "")
foreach(name IN LISTS names)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "the site lacks ${name}")
  endif()
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND BITPAINT_SITE_FILES "${separator}\n  \"${name}\": \"${digest}\"")
  string(APPEND digests "${name} ${digest}\n")
  set(separator ",")
endforeach()
string(APPEND BITPAINT_SITE_FILES "\n}")
file(SHA256 "${TEMPLATE}" digest)
string(SHA256 version "${digests}worker ${digest}\n")
string(SUBSTRING "${version}" 0 16 BITPAINT_SITE_VERSION)
configure_file("${TEMPLATE}" "${SITE}/service-worker.js" @ONLY)
# Written anew or not, it is as new as the files it names.
file(TOUCH "${SITE}/service-worker.js")
