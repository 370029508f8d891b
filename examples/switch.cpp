// Maps a day number to a kind; unlisted numbers, even -1, give "weekday".
const char* DayKind(int weekday)
{
    switch (weekday)
    {
    case 0:
        return "weekend";
    case 6:
        return "weekend";
    case 3:
        return "midweek";
    default:
        return "weekday";
    }
}
