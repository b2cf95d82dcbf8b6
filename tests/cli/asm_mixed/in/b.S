# GNU part
	.globl gnu_entry
gnu_entry:
	call LOG
