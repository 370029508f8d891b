/* Returns negative values as 0 and others unchanged. */
int clamp_to_zero(int value)
{
    if (value < 0)
    {
        value = 0;
    }
    return value;
}
