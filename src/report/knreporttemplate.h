#pragma once

// The report template of a report controller. Its entries, rules, sections and
// configurations come with the report engine.
class KNReportTemplate
{
};
