// Returns the argument plus one, so 0 gives 1.
int  unformatted( int value ){return value+1;}
