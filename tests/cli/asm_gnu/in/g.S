# GNU sample
	.globl	entry
	.text
entry:
	call	helper
	calls	7
helper:
	ret
