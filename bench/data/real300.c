/* Decodes a buffer of length-prefixed telemetry records into a summary.
 * Each record: one type byte, one length byte, then that many payload bytes.
 * Returns the number of records accepted, or a negative error code. */
int DecodeTelemetry(const unsigned char *buffer, int size, struct summary *out)
{
    int position = 0;
    int accepted = 0;
    int rejected = 0;
    int state = STATE_HEADER;
    int type = 0;
    int length = 0;
    int checksum = 0;
    int sequence = -1;
    int retries = 0;

    /* Both pointers are tested before anything is written, so a null argument leaves the summary
       untouched, as does the empty buffer just below. */
    if (buffer == NULL || out == NULL)
    {
        return ERROR_ARGUMENT;
    }
    if (size <= 0)
    {
        return 0;
    }
    /* The marker means no reading yet. The first temperature replaces both minimum and maximum, so
       the two are either both unset or both set, and the end of the function tests only one. */
    out->temperature_min = TEMPERATURE_UNSET;
    out->temperature_max = TEMPERATURE_UNSET;
    out->voltage_sum = 0;
    out->voltage_count = 0;
    out->alarm_mask = 0;
    out->last_error = 0;

    /* Each pass handles one state of one record: header, then payload check, then dispatch, then
       back to header. The type, length and running checksum carry over between passes, so they
       live outside the loop. */
    while (position < size)
    {
        switch (state)
        {
        case STATE_HEADER:
            if (size - position < 2)
            {
                out->last_error = ERROR_TRUNCATED;
                state = STATE_DONE;
                break;
            }
            type = buffer[position];
            length = buffer[position + 1];
            /* From here until the record is left, position stays on the first payload byte. The
               later states rely on that: payload is at position + i, and one trailing checksum
               byte is at position + length. */
            position += 2;
            /* The checksum is the XOR of type, length and payload. Type 1, length 2 and payload 3,
               4 give 1 ^ 2 = 3, then 0, then 4, so the trailing byte must be 4. */
            checksum = type ^ length;
            /* An oversized record counts as rejected while padding does not. Both are stepped over
               without their checksum being tested. */
            if (length > MAX_PAYLOAD)
            {
                rejected++;
                state = STATE_SKIP;
            }
            else if (type == TYPE_PADDING)
            {
                state = STATE_SKIP;
            }
            else
            {
                state = STATE_PAYLOAD;
            }
            break;
        case STATE_PAYLOAD:
            /* The extra one is the checksum byte. A record cut short ends decoding, but what
               earlier records put in the summary stays. */
            if (size - position < length + 1)
            {
                out->last_error = ERROR_TRUNCATED;
                state = STATE_DONE;
                break;
            }
            {
                int i = 0;
                while (i < length)
                {
                    checksum ^= buffer[position + i];
                    i++;
                }
            }
            if ((checksum & 0xff) != buffer[position + length])
            {
                rejected++;
                retries++;
                /* Only failures with no good checksum between them add up, because a record that
                   passes sets retries back to zero. Until the limit is passed, a bad record is
                   skipped using the length it claims. */
                if (retries > MAX_RETRIES)
                {
                    out->last_error = ERROR_CHECKSUM;
                    state = STATE_DONE;
                }
                else
                {
                    state = STATE_SKIP;
                }
                break;
            }
            retries = 0;
            state = STATE_DISPATCH;
            break;
        case STATE_DISPATCH:
            switch (type)
            {
            case TYPE_SEQUENCE:
                if (length != 2)
                {
                    rejected++;
                    break;
                }
                {
                    int next = (buffer[position] << 8) | buffer[position + 1];
                    /* The number is 16 bits, high byte first, so 65535 followed by 0 is no gap.
                       The initial -1 keeps the first number from being compared. A jump from 65534
                       to 1 counts as both a gap and a wrap. */
                    if (sequence >= 0 && next != ((sequence + 1) & 0xffff))
                    {
                        out->gaps++;
                        if (next < sequence)
                        {
                            out->wraps++;
                        }
                    }
                    sequence = next;
                }
                accepted++;
                break;
            case TYPE_TEMPERATURE:
                if (length != 2)
                {
                    rejected++;
                    break;
                }
                {
                    /* The first byte is signed and scaled by ten, and the second adds only its
                       last decimal digit: bytes 21 and 5 give 215. */
                    int value = (signed char)buffer[position] * 10 + buffer[position + 1] % 10;
                    if (out->temperature_min == TEMPERATURE_UNSET || value < out->temperature_min)
                    {
                        out->temperature_min = value;
                    }
                    if (out->temperature_max == TEMPERATURE_UNSET || value > out->temperature_max)
                    {
                        out->temperature_max = value;
                    }
                    if (value > TEMPERATURE_ALARM)
                    {
                        out->alarm_mask |= ALARM_HOT;
                    }
                    else if (value < -TEMPERATURE_ALARM)
                    {
                        out->alarm_mask |= ALARM_COLD;
                    }
                }
                accepted++;
                break;
            case TYPE_VOLTAGE:
                {
                    int i = 0;
                    if (length % 2 != 0)
                    {
                        rejected++;
                        /* This leaves the switch on type, not the outer loop, so the rejected
                           record is still stepped over below. */
                        break;
                    }
                    while (i < length)
                    {
                        int millivolts = (buffer[position + i] << 8) | buffer[position + i + 1];
                        if (millivolts == 0xffff)
                        {
                            /* The index must move on before continue, or the loop would stay on
                               this sample forever. Samples of 0xffff enter neither the sum nor the
                               count. */
                            i += 2;
                            continue;
                        }
                        out->voltage_sum += millivolts;
                        out->voltage_count++;
                        if (millivolts < VOLTAGE_LOW)
                        {
                            out->alarm_mask |= ALARM_UNDERVOLT;
                        }
                        i += 2;
                    }
                }
                accepted++;
                break;
            case TYPE_TEXT:
                {
                    int i = 0;
                    int kept = 0;
                    do
                    {
                        unsigned char c = buffer[position + i];
                        /* Only printable ASCII is kept, other bytes are dropped, and a newline
                           ends the text: A, tab, B, newline, C is stored as AB. */
                        if (c >= 0x20 && c < 0x7f)
                        {
                            /* One place is held back for the terminator. The sizeof needs message
                               to be an array in the struct; with a pointer it would give the
                               pointer's size. */
                            if (kept < (int)sizeof(out->message) - 1)
                            {
                                out->message[kept] = (char)c;
                                kept++;
                            }
                        }
                        else if (c == '\n')
                        {
                            break;
                        }
                        i++;
                    } while (i < length);
                    out->message[kept] = '\0';
                }
                accepted++;
                break;
            case TYPE_ALARM:
                if (length < 1)
                {
                    rejected++;
                    break;
                }
                switch (buffer[position])
                {
                case ALARM_CODE_CLEAR:
                    out->alarm_mask = 0;
                    break;
                case ALARM_CODE_DOOR:
                    out->alarm_mask |= ALARM_DOOR;
                    break;
                case ALARM_CODE_POWER:
                    out->alarm_mask |= ALARM_POWER;
                    if (length > 1)
                    {
                        out->power_source = buffer[position + 1];
                    }
                    break;
                default:
                    /* An unknown alarm code still counts as an accepted record, unlike an unknown
                       record type, which is neither accepted nor rejected. */
                    out->unknown_alarms++;
                    break;
                }
                accepted++;
                break;
            case TYPE_END:
                state = STATE_DONE;
                accepted++;
                break;
            default:
                out->unknown_types++;
                if (out->unknown_types > MAX_UNKNOWN)
                {
                    out->last_error = ERROR_PROTOCOL;
                    state = STATE_DONE;
                }
                break;
            }
            /* Rejected and accepted records alike arrive here and move past payload and checksum.
               With payload at 10 and length 4, the next header is at 15. */
            if (state == STATE_DONE)
            {
                break;
            }
            position += length + 1;
            state = STATE_HEADER;
            break;
        case STATE_SKIP:
            if (size - position < length + 1)
            {
                position = size;
            }
            else
            {
                position += length + 1;
            }
            state = STATE_HEADER;
            break;
        case STATE_DONE:
            position = size;
            break;
        default:
            out->last_error = ERROR_INTERNAL;
            position = size;
            break;
        }
        /* A break inside the switch leaves only the switch, so the loop itself is ended here. */
        if (state == STATE_DONE)
        {
            break;
        }
    }

    /* Guards the division when no sample was counted. */
    if (out->voltage_count > 0)
    {
        out->voltage_mean = out->voltage_sum / out->voltage_count;
    }
    else
    {
        out->voltage_mean = 0;
    }
    if (out->temperature_min == TEMPERATURE_UNSET)
    {
        out->temperature_min = 0;
        out->temperature_max = 0;
    }
    out->rejected = rejected;
    /* An error is returned only if nothing was accepted. After a partial decode the count is
       returned, and the caller has to read last_error to learn that decoding stopped early. */
    if (out->last_error != 0 && accepted == 0)
    {
        return out->last_error;
    }
    while (rejected > 0 && accepted > 0)
    {
        /* More than one rejected record per four accepted sets the flag: with 20 accepted, 5
           rejected gives 20 > 20 and does not, 6 gives 24 and does. */
        if (rejected * 4 > accepted)
        {
            out->alarm_mask |= ALARM_NOISY_LINK;
        }
        break;
    }
    return accepted;
}
