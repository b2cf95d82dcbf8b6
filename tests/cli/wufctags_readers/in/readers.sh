# Lets vim jump to every tag and readtags look each one up; prints file and line per name.
for name in main_first helper_x Alpha ALPHA_B alpha_c far_fn win_fn; do
  rm -f jump.txt
  vim -es -N -n -u NONE -i NONE -c 'set tags=TAGS' -c "silent! tag $name" \
    -c 'call writefile([expand("%:t") . ":" . line(".") . v:errmsg], "jump.txt")' -c 'qa!' \
    </dev/null >/dev/null 2>&1
  found=$(readtags -t TAGS "$name" | cut -f1,2)
  printf '%s vim %s readtags %s\n' "$name" "$(cat jump.txt 2>/dev/null)" "${found//$'\t'/ }"
done
