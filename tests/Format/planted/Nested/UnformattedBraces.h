/* Plain aggregate with one integer, left uninitialized by default initialization. */
struct Unformatted
{
  int value;
};
