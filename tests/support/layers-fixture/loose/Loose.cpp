// A folder of sources that no layer owns.
int loose();
