/* The level tool's first solve runs the solver's code for the first time. Kept together at the
   front of the program's text, the engines for the game's boards first, it shares the pages the
   kernel maps at start, so a first call faults in little code (each fault costs a fresh process
   a few microseconds, more than a small solve takes warm). */
SECTIONS
{
  .text.solver : {
    *libbrimly_solver.a:Solver.cpp.o(.text .text.hot .text.hot.*)
    *libbrimly_solver.a:TubeCode.cpp.o(.text .text.hot .text.hot.*)
    *libbrimly_solver.a:FastSearch.cpp.o(.text .text.hot .text.hot.*)
    *libbrimly_solver.a:IterativeSearch.cpp.o(.text .text.hot .text.hot.*)
    *libbrimly_solver.a:*(.text .text.hot .text.hot.* .text.[!u]*)
  }
}
INSERT BEFORE .text;
