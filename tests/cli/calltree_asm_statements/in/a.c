int f(int a)
{
	__asm__ (""); g();
	if (h(a)) {
		k();
	}
	return 0;
}
int f2(int a)
{
	register int r __asm__("r0") = g2(a);
	asm volatile goto ("jmp %l0" : : : : out); g3();
	__asm__ __volatile__ ("nop\n\t"
	                      "nop" ::: "memory"); g4(r);
out:
	return g5();
}
int f3(int a)
{
	__asm mov eax, 1
	m1(a);
	__asm { mov eax, 2 } m2(a);
	__asm {
		mov eax, 3
	}
	return m3(a);
}
int f4(void)
{
	void *r;
#if X
	__asm__ __volatile__("movl %%ebp, %0"
#else
	__asm__ __volatile__("movq %%rbp, %0"
#endif
		: "=r" (r));
	return n1(r);
}
