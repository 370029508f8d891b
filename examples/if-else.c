/* Picks the word by the remainder of n; 0 is even. */
const char *parity(unsigned n)
{
    if (n % 2 == 0)
    {
        return "even";
    }
    else
    {
        return "odd";
    }
}
