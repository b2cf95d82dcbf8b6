; MASM sample
_Start PROC NEAR
    call _Helper
Start ENDP
COMMENT ~ one-line block ~
Helper PROC
    INVOKE Ext
Helper ENDP
