// Adds up positive values, less 1 for each -1, until a zero or the count ends the walk.
int SumPositiveUntilZero(const int* values, int count)
{
    int sum = 0;
    int i = 0;
    while (i < count)
    {
        if (values[i] == 0)
        {
            break;
        }
        if (values[i] > 0)
        {
            sum += values[i];
        }
        else
        {
            switch (values[i])
            {
            case -1:
                sum -= 1;
                break;
            // Other negatives change nothing: {2, -1, -5, 0, 9} gives 1.
            default:
                break;
            }
        }
        i++;
    }
    return sum;
}
