# Sourced by the tools/screenshot-* scripts. Takes "--lang fr" (or "--lang=fr") off their
# arguments: the tests then install that translation before they draw, and the pictures go
# to a folder named after the language (build/screenshots/fr) unless a folder is given.
screenshot_language=""
screenshot_arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --lang) screenshot_language="${2:?--lang needs a language, for example fr}"; shift 2 ;;
    --lang=*) screenshot_language="${1#--lang=}"; shift ;;
    *) screenshot_arguments+=("$1"); shift ;;
  esac
done
set -- "${screenshot_arguments[@]+"${screenshot_arguments[@]}"}"
screenshot_subfolder=""
if [ -n "$screenshot_language" ]; then
  export VELMORA_TEST_LANGUAGE="$screenshot_language"
  screenshot_subfolder="/$screenshot_language"
fi
