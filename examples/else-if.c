/* Tests inclusive lower bounds from the highest down, so 75 gives 'B'. */
char grade(int score)
{
    if (score >= 90)
    {
        return 'A';
    }
    else if (score >= 75)
    {
        return 'B';
    }
    else if (score >= 50)
    {
        return 'C';
    }
    else
    {
        return 'F';
    }
}
