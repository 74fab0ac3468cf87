<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AppBar</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BuySubscription</name>
    <message>
        <source>Buy New Subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter student first name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter student last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select student gender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Student Account Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter student login id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter student password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select student grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscription Voucher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter voucher code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>purchase subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment due</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BuySubscriptionState</name>
    <message>
        <source>Please enter first name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter user id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your enrolment has been received, but the amount due could not be read from the school&apos;s answer (%1). The payment is completed with the school; your dashboard shows the new subscription.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your enrolment has been received. Amount due: USD %1. The payment is completed with the school; until then the new subscription shows as pending on your dashboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subscription could not be purchased: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Male</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Female</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CachedAnswerAge</name>
    <message>
        <source>Offline · saved 1 day ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved %1 days ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved 1 hour ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved %1 hours ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved 1 minute ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved %1 minutes ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline · saved just now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChildExam</name>
    <message>
        <source>%1 exam taken on %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passing marks was %1 and marks get %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControlBar</name>
    <message>
        <source>Seek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit full screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Course</name>
    <message>
        <source>Unknown Course</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutorial %1 | Exam %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CourseCardState</name>
    <message>
        <source>%1% Complete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CubeGridSpinner</name>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>Study Material</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceStatusSheet</name>
    <message>
        <source>Device Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved for offline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogImagePicker</name>
    <message>
        <source>Choose a photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentFiles</name>
    <message>
        <source>Error parsing asset file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The resource guide is not available for this tutorial at this time. Please check back later or contact support if you need assistance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video AID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplementary materials are not available for this tutorial at this time. Please check back later or contact support if you believe this is an error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorDialog</name>
    <message>
        <source>Authentication Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamComplete</name>
    <message>
        <source>Exam Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct Answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong Answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTINUE YOUR STUDY</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamCompleteState</name>
    <message>
        <source>Congratulations!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Good Effort!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve successfully passed the exam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep practicing to improve your score.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excellent work!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can do better next time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep up the great work and continue your learning journey.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review the material again and try to improve your understanding.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamCompletionCard</name>
    <message>
        <source>Exam Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve answered all questions. Click below to submit and see your results.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUBMIT FOR RESULTS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamDetailSheet</name>
    <message>
        <source>Exam Detail</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamHistory</name>
    <message>
        <source>Exam History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops! Something went wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Exam History Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete your first exam to see your progress here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Performance Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C (Competent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NYC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamHistoryApi</name>
    <message>
        <source>No answer from the server. Check your connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No exam history for the id &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamHistoryCharts</name>
    <message>
        <source>Performance Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C vs NYC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamHistoryRecord</name>
    <message>
        <source>Unknown Subject</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamHistoryState</name>
    <message>
        <source>Chart View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exam %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NYC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exam Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passing Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score: %1 / %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamLog</name>
    <message>
        <source>Exam History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO DATA FOUND</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamLogState</name>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamMistakeList</name>
    <message>
        <source>Your wrong answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Lumeno why</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamMistakes</name>
    <message>
        <source>I got this exam question wrong. Can you explain why?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My answer was not recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I was not told the right answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The right answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamQuestionCard</name>
    <message>
        <source>Question </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamReport</name>
    <message>
        <source>Performance Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO EXAM DATA AVAILABLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete exams to generate your performance report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject Performance Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per Subject Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avg: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExamStepBar</name>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackController</name>
    <message>
        <source>Submit Your Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Your Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUBMIT YOUR FEEDBACK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackControllerState</name>
    <message>
        <source>Please enter your feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback Submitted successfully</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullScreenVideo</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalLoaderOverlay</name>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LiveTeacherAudioState</name>
    <message>
        <source>API Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error processing image: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hello! I&apos;m Lumeno, your digital teacher assistant. How can I help you today?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Unable to get response. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload image. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No camera was found on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera could not take a photo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n questions are already waiting: this one was not kept.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>This question is too long to keep until the connection is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This question could not be kept until the connection is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re offline: your question will be sent when the connection is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re offline: your question waits without its photo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainNavState</name>
    <message>
        <source>Subjects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podcasts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live Classes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MicrophoneInput</name>
    <message>
        <source>No microphone found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone cannot record 16 kHz mono sound.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeDialog</name>
    <message>
        <source>UNDERSTOOD</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OfflineStorageSheet</name>
    <message>
        <source>Saved for offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is saved for offline yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel saving %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OfflineStorageState</name>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving… %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free on this disk: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · saved %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The offline copy could not be deleted. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PDFScreen</name>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No PDF file specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load PDF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PDFScreenState</name>
    <message>
        <source>file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid file format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>incorrect password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsupported security scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data not yet available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParentDashboard</name>
    <message>
        <source>Dashboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy Subscription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO DATA FOUND</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParentDashboardState</name>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaymentSuccessful</name>
    <message>
        <source>Payment Successful!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The payment has been done successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thanks for beign there with us.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Dashboard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaybackMemory</name>
    <message>
        <source>Resuming at %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaybackSpeed</name>
    <message>
        <source>%1×</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback speed %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PodcastApi</name>
    <message numerus="yes">
        <source>Podcast %1 Episodes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No podcast subjects yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PodcastDashboard</name>
    <message>
        <source>Podcasts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PodcastDashboardState</name>
    <message>
        <source>Thank you for your patience , something special is coming soon…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PodcastSubject</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward 10 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start your Exam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Episodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PodcastSubjectState</name>
    <message>
        <source>This episode is not available offline.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResumeNotice</name>
    <message>
        <source>Start over</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SchoolTexts</name>
    <message>
        <source>Unable to connect to server. Please check your internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid response format received from server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error occurred</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetHeader</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Kestrune logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Kestrune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Your Email or ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIGN IN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignInState</name>
    <message>
        <source>Please enter your email address or student ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The email/ID or password you entered is incorrect. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We encountered an issue while signing you in. Please check your internet connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignOutSheet</name>
    <message>
        <source>Are You Sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Your Offline Data Will Lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to log out?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All your offline data will be lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeedButton</name>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartYourExam</name>
    <message>
        <source>Your test is ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your test is ready!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your customized test has been successfully generated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No: of Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Exam Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start your Test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartYourExamState</name>
    <message>
        <source>Tutorial Specific</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lower Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Higher Order</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StudentApi</name>
    <message>
        <source>Failed to load subjects. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StudentChrome</name>
    <message>
        <source>Device Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StudentChromeState</name>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awesome! You&apos;re connected. All system go!. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops! Looks like you&apos;re offline. Check your connection, and let&apos;s get back on track.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking connection status...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awesome! You&apos;re connected. All systems go!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops! Looks like you&apos;re offline. Check your connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re online and all systems are ready to go.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StudentProfile</name>
    <message>
        <source>Student Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StudentProfileState</name>
    <message>
        <source>Student Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enrolment Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Subject</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available Tutorials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start your Exam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No tutorials available yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubjectState</name>
    <message>
        <source>Exam Not Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An exam is not available for this tutorial. Please continue watching the tutorial or explore other available content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 saved: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error loading document: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubscriptionCard</name>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pay By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FEE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Test</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online Examination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Exam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Exam?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to cancel this exam? Your progress will not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTINUE EXAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES, CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestState</name>
    <message>
        <source>Progress: %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n remaining</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TutorBubble</name>
    <message>
        <source>Failed to load image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumeno</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorCameraSheet</name>
    <message>
        <source>The photo taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Photo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorChatApi</name>
    <message>
        <source>No response</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorEmptyState</name>
    <message>
        <source>Welcome to Live Teacher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask any question to Lumeno, your digital teacher assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Speaking</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorHeader</name>
    <message>
        <source>Stop speaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop speaking (Ctrl+.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak a question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lumeno - Live Teacher</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorInputBar</name>
    <message>
        <source>Ask Lumeno a question...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask about a photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send (Ctrl+Enter)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorMarkdown</name>
    <message>
        <source>[image: %1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(answer shortened)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorProcessingDialog</name>
    <message>
        <source>Processing image...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorSourceSheet</name>
    <message>
        <source>Photo Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorTypingStrip</name>
    <message>
        <source>Lumeno is typing...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorWaitingMark</name>
    <message>
        <source>Sending...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting to send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete waiting question</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorialApi</name>
    <message>
        <source>No answer from the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer holds no list of tutorials</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorialCard</name>
    <message>
        <source>Pause video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current tutorial, playing. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current tutorial, paused. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOW</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorialVideoCopies</name>
    <message>
        <source>Not enough disk space to save this video.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The video could not be saved offline. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video saved is now available offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This video cannot be saved offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We are saving your video offline, We will notify you when complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Deleted offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The offline video could not be deleted. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VerifyStepForm</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoOptionRows</name>
    <message>
        <source>Delete offline video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this video from device storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving offline…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving offline… %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving failed. Tap to try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download for offline viewing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video AID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View supplementary material</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access learning resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exam History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View your past exam results</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoOptionsSheet</name>
    <message>
        <source>Video Options</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VideoView</name>
    <message>
        <source>Video player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>forgot</name>
    <message>
        <source>VERIFY YOUR EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verify </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>veryfy</name>
    <message>
        <source>OTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verify otp </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
