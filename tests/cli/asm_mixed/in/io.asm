readfile PROC
    call log
readfile ENDP
