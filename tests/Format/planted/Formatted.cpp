// Returns its argument plus one, so 4 gives 5.
int formatted(int value) {
    return value + 1;
}
