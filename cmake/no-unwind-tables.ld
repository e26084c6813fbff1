/* Added to the toolchain's own link script for Quellar's programs (the product and the bench's
   bare programs). They have no unwinder: their code is compiled without unwind tables, nothing
   throws, and their entry point (src/app/Start.cpp) registers no frames. The unwind tables that
   objects of the compiler's and the C library's own come with (64-bit division, for one)
   would never be read, so the link leaves them out; the rest keeps the toolchain's
   layout. */
SECTIONS
{
  /DISCARD/ : { *(.eh_frame) }
}
INSERT BEFORE .text;
