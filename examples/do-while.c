/* Counts decimal digits by division; the body runs first, so 0 gives 1. */
int count_digits(long n)
{
    int digits = 0;
    do
    {
        n /= 10;
        digits++;
    } while (n != 0);
    return digits;
}
