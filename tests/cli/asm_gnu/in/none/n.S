# no public label
foo:
	call	bar
