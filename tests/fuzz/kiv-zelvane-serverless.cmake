# Fuzz target of the serverless client: the reader of GetCredentials' result over any text as its JSON answer. Its
# runs go through tests/cloud/run-offline and carry the label "cloud".

ovrin_add_fuzz_target(kiv_zelvane_serverless_results
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ZelvaneServerlessResultsFuzz.cpp"
  LINKS OvrinKivZelvaneServerless
  CLOUD)
