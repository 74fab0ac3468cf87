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
    <name>NoticeDialog</name>
    <message>
        <source>UNDERSTOOD</source>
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
    <name>StudentChrome</name>
    <message>
        <source>Device Status</source>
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
    <name>Subject</name>
    <message>
        <source>Feedback</source>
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
    <name>TutorBubble</name>
    <message>
        <source>Failed to load image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>now</source>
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
</context>
<context>
    <name>VerifyStepForm</name>
    <message>
        <source>Back</source>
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
