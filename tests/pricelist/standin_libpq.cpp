// Stands for a PostgreSQL client library that is there but unusable: it holds none of the
// functions the kiosk looks for.
extern "C" int laventira_standin_libpq()
{
    return 0;
}
