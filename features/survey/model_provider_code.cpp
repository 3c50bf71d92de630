// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/survey/application/survey_rules.h"
#include "features/survey/data/survey_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(Clock*);
TALLOWEN_PLAIN_CODE(Clock*);
TALLOWEN_STATE_CODE(std::shared_ptr<SurveyPromptRules>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SurveyPromptRules>);
TALLOWEN_ASYNC_CODE(SurveyStatus);
TALLOWEN_FUTURE_CODE(SurveyStatus);
TALLOWEN_STATE_CODE(bool);
TALLOWEN_PLAIN_CODE(bool);
TALLOWEN_STATE_CODE(std::shared_ptr<SurveyApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SurveyApi>);

}  // namespace tallowen
