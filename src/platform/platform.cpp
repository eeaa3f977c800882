// The platform stand-ins' library; see the headers in this folder.
namespace platform {}
