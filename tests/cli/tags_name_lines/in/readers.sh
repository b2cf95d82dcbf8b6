# Lets vim jump to every tag of a TAGS file and readtags look each one up; prints the file and
# line vim lands on and the file readtags finds, per name.
tags=$1; shift
for name in "$@"; do
  rm -f jump.txt
  vim -es -N -n -u NONE -i NONE -c "set tags=$tags" -c "silent! tag $name" \
    -c 'call writefile([expand("%:t") . ":" . line(".") . v:errmsg], "jump.txt")' -c 'qa!' \
    </dev/null >/dev/null 2>&1
  found=$(readtags -t "$tags" "$name" | cut -f1,2)
  printf '%s vim %s readtags %s\n' "$name" "$(cat jump.txt 2>/dev/null)" "${found//$'\t'/ }"
done
