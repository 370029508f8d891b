/* Takes remainders until b is 0: (12, 18), (18, 12), (12, 6), (6, 0) gives 6. */
unsigned gcd(unsigned a, unsigned b)
{
    while (b != 0)
    {
        unsigned rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}
