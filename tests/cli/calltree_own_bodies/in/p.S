# a GNU sample
	.globl	entry
	.text
entry:
	call	helper
